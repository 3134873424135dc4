function test_korvipick ()
  % End-to-end tests of korvipick in the host.
  rand ("seed", 1); randn ("seed", 1);
  matches_independent_log_density ();
  ties_nan_and_degenerate_units ();
  empty_grid_and_no_samples ();
  grid_position_is_column_major ();
  zero_dimension_fails_in_eigen_decomposition ();
  bad_inputs_raise_clear_errors ();
  printf ("test_korvipick: all passed\n");
end

function model = random_model (D, rows, cols)
  K = rows * cols;
  model.Nu = num2cell (2.5 + 20 * rand (rows, cols));
  model.Means = num2cell (3 * randn (D, K), 1);
  model.C = cell (1, K);
  model.CInv = cell (1, K);
  for k = 1:K
    model.C{k} = random_spd (D, 0.5 + rand ());
    model.CInv{k} = inv (model.C{k});
  end
end

function matches_independent_log_density ()
  D = 3; model = random_model (D, 2, 3);
  X = 4 * randn (D, 300);
  idx = korvipick (model, X);
  assert (size (idx), [300, 1]);
  assert (isa (idx, "double"));
  K = numel (model.Nu);
  agree = 0; close = 0;
  for i = 1:columns (X)
    L = zeros (1, K);
    for k = 1:K
      L(k) = student_t_log_density (X(:, i), model.Means{k}, model.C{k}, model.Nu{k});
    end
    [best, ref] = max (L);
    sorted = sort (L, "descend");
    if (sorted(1) - sorted(2) < 1e-9 * abs (sorted(1)))
      close++;                 % too near a tie to judge by an independent formula
    else
      assert (idx(i) == ref, sprintf ("sample %d: %d, expected %d", i, idx(i), ref));
      agree++;
    end
  end
  assert (agree > 290);
end

function ties_nan_and_degenerate_units ()
  D = 2;
  unit.Nu = {4, 4, 4};
  unit.Means = {[1; 1], [0; 0], [0; 0]};   % units 2 and 3 identical
  unit.C = {eye(2), eye(2), eye(2)};
  unit.CInv = unit.C;
  idx = korvipick (unit, [0 1 NaN; 0 1 0]);
  assert (idx, [2; 1; 0]);

  % Nu <= 2 makes a unit's density NaN: it never wins; all such units give 0.
  unit.Nu = {2, 1.5, 4};
  assert (korvipick (unit, [0; 0]), 3);
  unit.Nu = {2, 1.5, 2};
  assert (korvipick (unit, [0 5; 0 5]), [0; 0]);

  % A singular covariance gives +Inf at the mean: the first such unit keeps the win.
  sing.Nu = {4, 4};
  sing.Means = {[0; 0], [0; 0]};
  sing.C = {diag([1 0]), diag([1 0])};
  sing.CInv = {eye(2), eye(2)};
  assert (korvipick (sing, [0; 0]), 1);
end

function empty_grid_and_no_samples ()
  empty.Nu = cell (0, 3); empty.Means = {}; empty.C = {}; empty.CInv = {};
  assert (korvipick (empty, randn (2, 4)), zeros (4, 1));
  model = random_model (2, 1, 2);
  idx = korvipick (model, zeros (2, 0));
  assert (size (idx), [0, 1]);
end

function grid_position_is_column_major ()
  model = random_model (2, 2, 3);
  for k = 1:6
    model.Means{k} = [100 * k; 0];
    model.C{k} = eye (2); model.CInv{k} = eye (2); model.Nu{k} = 5;
  end
  % Row 1, column 2 counted from 0 is the sixth cell of a 2 x 3 grid.
  assert (korvipick (model, [600; 0]), 6);
end

function zero_dimension_fails_in_eigen_decomposition ()
  model.Nu = {5}; model.Means = {zeros(0, 1)}; model.C = {zeros(0)}; model.CInv = {zeros(0)};
  expect_error ("korvipick:lapackFailure", @korvipick, model, zeros (0, 3));
  % With no samples the log-determinants are still formed, so the error remains.
  expect_error ("korvipick:lapackFailure", @korvipick, model, zeros (0, 0));
end

function bad_inputs_raise_clear_errors ()
  good = random_model (2, 1, 2);
  X = randn (2, 5);
  keep_model = deep_snapshot (good); keep_X = deep_snapshot (X);
  no_c = rmfield (good, "C");
  cases = {
    "korvipick:notEnoughInputs", {good};
    "korvipick:modelNotStruct", {42, X};
    "korvipick:modelNotStruct", {struct("Nu", {}), X};
    "korvipick:missingField", {no_c, X};
    "korvipick:missingField", {rmfield(good, "Nu"), X};
    "korvipick:fieldNotCell", {setfield(good, "Means", [1 2]), X};
    "korvipick:fieldNotCell", {setfield(good, "Nu", [5 5]), X};
    "korvipick:tooFewCells", {setfield(good, "CInv", {eye(2)}), X};
    "korvipick:badCell", {setfield(good, "Means", {[1; 2; 3], [0; 0]}), X};
    "korvipick:badCell", {setfield(good, "C", {eye(2), eye(3)}), X};
    "korvipick:badCell", {setfield(good, "CInv", {eye(2), single(eye(2))}), X};
    "korvipick:badCell", {setfield(good, "C", {eye(2), complex(eye(2))}), X};
    "korvipick:badCell", {setfield(good, "Nu", {5, []}), X};
    "korvipick:badCell", {setfield(good, "Nu", {5, "a"}), X};
    "korvipick:badInput", {good, single(X)};
    "korvipick:badInput", {good, X + 1i};
    "korvipick:badInput", {good, sparse(X)};
    "korvipick:badInput", {good, ones(2, 2, 2)};
    "korvipick:badInput", {good, {X}};
    "korvipick:dimensionMismatch", {good, randn(3, 4)};
  };
  for c = 1:rows (cases)
    expect_error (cases{c, 1}, @korvipick, cases{c, 2}{:});
  end
  try
    korvipick (good, randn (3, 4));
  catch err
    assert (err.message, ["korvipick: X (input 2) has 3 rows, but the model's units have ", ...
                          "2 dimensions (model.Means{1} holds 2 values)"]);
  end
  assert (isequal (good, keep_model) && isequal (X, keep_X));
  % The host is still alive and the function still answers.
  assert (numel (korvipick (good, X)), 5);
end
