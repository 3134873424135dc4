function test_memory_per_call ()
  % Calls every function many times, normally and failing, and checks that the process does
  % not grow with the calls (see assert_no_growth_per_call).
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
  assert_no_growth_per_call ("test_memory_per_call", calls);
end
