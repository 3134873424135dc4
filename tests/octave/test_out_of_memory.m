function test_out_of_memory ()
  % Run under a virtual memory limit of about 2 GB (with_memory_limit.sh): calls whose scratch,
  % expansion of a compact input, private copy or outputs cannot be allocated fail with
  % <function>:outOfMemory, and the host goes on working.
  student = make_student_t_model (randn (2, 10), 1, 1, 5);
  no_units = student;
  for f = {"Nu", "Means", "C", "CInv", "AverageNu"}
    no_units.(f{1}) = {};
  end
  no_units.Pi = []; no_units.NumVictories = [];
  no_units.Samples = zeros (46340, 0);       % two 46340 x 46340 scratch matrices, 17 GB each
  wide.Nu = {5}; wide.Means = {zeros(20000, 1)};
  wide.C = {eye(20000)}; wide.CInv = wide.C;  % 3.2 GB each once expanded
  pca = make_pca_model (randn (3, 10), 1, 1, 1);
  big_copy = pca; big_copy.Samples = zeros (3, 5e7);   % 1.2 GB, copied by the trainer
  many = pca;                                % 20000 units: outputs of 3 x 20000 x 20000
  for f = {"Sigma2", "Means", "W", "M", "MInv", "R", "Uq", "Lambdaq", "SumDevMeanXN", "SumMeanXNXNT"}
    many.(f{1}) = repmat (pca.(f{1})(1), 1, 20000);
  end
  many.Pi = ones (1, 20000) / 20000; many.NumVictories = zeros (1, 20000);
  expect_error ("korvifit:outOfMemory", @korvifit, no_units, 0, 0);
  expect_error ("korvipick:outOfMemory", @korvipick, wide, zeros (20000, 1));
  expect_error ("ardelfit:outOfMemory", @ardelfit, big_copy, 0);
  clear big_copy;
  expect_error ("ardelscore:outOfMemory", @ardelscore, randn (3, 20000), many);
  trained = korvifit (student, 3, 0);        % the host is alive
  assert (sum (trained.NumVictories), 3);
  printf ("test_out_of_memory: all passed\n");
end
