function test_memory_per_call ()
  % Calls every function many times, normally and failing, and checks that the process does
  % not grow with the calls: nothing a call allocates may outlive it. A leaked block costs
  % about 70 bytes a call with the allocator's overhead. The host's own heap also grows now and
  % then, by up to about 90 bytes a call over a run of 10,000 failing calls (a MEX file that
  % only raises an error does the same), and stops growing or gives it back later, while a leak
  % grows in every run. So each function is judged by the smallest growth over three runs.
  rand ("seed", 5); randn ("seed", 5);
  [X, ~] = clustered_data ([0 5; 0 5], 20, 1.0);
  student = make_student_t_model (X, 2, 2, 6);
  degenerate = student; degenerate.Nu{3} = 2;
  nan_sample = student; nan_sample.Samples(1, 7) = NaN;
  Y = near_lines_data (10);
  pca = make_pca_model (Y, 2, 2, 1);
  calls = {
    "korvipick",                @() korvipick (student, X);
    "korvipick, bad X",         @() korvipick (student, [X; X]);
    "korvifit",                 @() korvifit (student, 1, 0);
    "korvifit, no winner",      @() korvifit (degenerate, 1, 0);
    "korvifit, bad sample",     @() korvifit (nan_sample, 1, 0);
    "korvifit, bad selector",   @() korvifit (student, 1, 7);
    "ardelfit",                 @() ardelfit (pca, 1);
    "ardelfit, missing field",  @() ardelfit (rmfield (pca, "NumVictories"), 1);
    "ardelscore",               @() ardelscore (Y, pca);
    "ardelscore, bad X",        @() ardelscore (X, pca);
  };
  count = 10000;
  runs = 3;
  bound = 64;
  for c = 1:rows (calls)
    [name, call] = calls{c, :};
    repeat (call, 1000);                      % the host's own caches settle first
    growth = zeros (1, runs);
    for r = 1:runs
      before = resident_bytes ();
      repeat (call, count);
      growth(r) = (resident_bytes () - before) / count;
    end
    printf ("  %-24s %s bytes per call\n", name, sprintf (" %6.1f", growth));
    assert (min (growth) < bound,
            sprintf ("%s grows the process by %.1f bytes per call", name, min (growth)));
  end
  printf ("test_memory_per_call: all passed\n");
end

function repeat (call, count)
  for i = 1:count
    try
      call ();
    catch
    end
  end
end

function bytes = resident_bytes ()
  status = fileread ("/proc/self/status");
  kb = regexp (status, 'VmRSS:\s*(\d+)', "tokens", "once");
  bytes = 1024 * str2double (kb{1});
end
