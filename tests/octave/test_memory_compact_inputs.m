function test_memory_compact_inputs ()
  % As test_memory_per_call, with inputs that Octave stores compactly: eye and diag as diagonal
  % matrices, row permutations of eye as permutation matrices, a:b and a:s:b as ranges. Each
  % call holds several of them, normally and failing.
  rand ("seed", 5); randn ("seed", 5);
  [X, ~] = clustered_data ([0 5 2; 0 5 1; 1 1 1], 20, 1.0);
  student = make_student_t_model (X, 2, 2, 6);
  for k = 1:4
    student.C{k} = eye (3);
    student.CInv{k} = eye (3)([2 1 3], :)([2 1 3], :);   % a permutation matrix equal to eye
  end
  student.C{2} = diag ([1 2 3]);
  student.CInv{2} = diag ([1 1/2 1/3]);
  student.NumVictories = 0:3;
  student.Pi = 0.1:0.1:0.4;
  student.Extra = {eye(2), 5:-1:1, eye(3)([3 1 2], :)};   % not read, but copied
  bad_mean = student; bad_mean.Means{4} = [1; 2];
  line = make_student_t_model (randn (1, 60), 1, 2, 6);

  Y = near_lines_data (10);
  pca = make_pca_model (Y, 2, 2, 2);
  for k = 1:4
    pca.W{k} = eye (3, 2);
    pca.Uq{k} = eye (3, 2);
    pca.Lambdaq{k} = 2:3;
    pca.MInv{k} = diag ([1 1] / (1 + pca.Sigma2{k}));
    pca.R{k} = eye (2)([2 1], :);
    pca.SumDevMeanXN{k} = eye (3, 2);
    pca.SumMeanXNXNT{k} = eye (2);
  end
  pca.Pi = 0.1:0.1:0.4;
  pca.NumVictories = 0:3;
  wide_unit = pca; wide_unit.W{4} = eye (3, 4);
  line_pca = make_pca_model (randn (1, 10), 1, 1, 1);

  calls = {
    "korvipick, eye, diag, permutation",  @() korvipick (student, X);
    "korvipick, X = a:b",                 @() korvipick (line, 1:60);
    "korvipick, X = a:b, wrong height",   @() korvipick (student, 1:60);
    "korvifit, eye, diag, permutation",   @() korvifit (student, 1, 0);
    "korvifit, no steps",                 @() korvifit (student, 0, 0);
    "korvifit, bad Means{4}",             @() korvifit (bad_mean, 1, 0);
    "ardelfit, eye, permutation, a:b",    @() ardelfit (pca, 1);
    "ardelfit, missing Pi",               @() ardelfit (rmfield (pca, "Pi"), 1);
    "ardelscore, eye, diag, a:b",         @() ardelscore (Y, pca);
    "ardelscore, X = a:b",                @() ardelscore (1:60, line_pca);
    "ardelscore, bad W{4}",               @() ardelscore (Y, wide_unit);
  };
  assert_no_growth_per_call ("test_memory_compact_inputs", calls);
end
