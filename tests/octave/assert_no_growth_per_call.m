function assert_no_growth_per_call (test_name, calls)
  % Calls each of the named calls (a cell of rows {name, function handle}) many times and
  % checks that the process does not grow with the calls: nothing a call allocates may outlive
  % it. A leaked block costs about 70 bytes a call with the allocator's overhead. The host's
  % own heap also grows now and then, by up to about 90 bytes a call over a run of 10,000
  % failing calls (a MEX file that only raises an error does the same), and stops growing or
  % gives it back later, while a leak grows in every run. So each call is judged by the
  % smallest growth over three runs.
  count = 10000;
  runs = 3;
  bound = 64;
  growing = {};
  for c = 1:rows (calls)
    [name, call] = calls{c, :};
    repeat (call, 1000);                      % the host's own caches settle first
    growth = zeros (1, runs);
    for r = 1:runs
      before = resident_bytes ();
      repeat (call, count);
      growth(r) = (resident_bytes () - before) / count;
    end
    printf ("  %-36s %s bytes per call\n", name, sprintf (" %6.1f", growth));
    if (min (growth) >= bound)
      growing{end+1} = sprintf ("%s (%.1f)", name, min (growth));
    end
  end
  % Every call is measured before judging, so that one run shows every leak.
  assert (isempty (growing), sprintf ("growing by %d bytes per call or more: %s", bound,
                                      strjoin (growing, ", ")));
  printf ("%s: all passed\n", test_name);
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
