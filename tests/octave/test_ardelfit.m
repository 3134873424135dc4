function test_ardelfit ()
  % End-to-end tests of ardelfit (with ardelscore) in the host.
  rand ("seed", 11); randn ("seed", 11);
  training_lowers_the_held_out_loss ();
  step_counts ();
  calls_in_the_same_second_agree ();
  both_back_ends_agree ();
  input_is_never_changed ();
  failures_raise_clear_errors ();
  printf ("test_ardelfit: all passed\n");
end

function check_consistent_units (trained, model, steps)
  for k = 1:numel (trained.Sigma2)
    W = trained.W{k}; s2 = trained.Sigma2{k}; q = columns (W);
    assert (trained.M{k}, W' * W + s2 * eye (q), 1e-12 * norm (trained.M{k}));
    assert (norm (trained.MInv{k} * trained.M{k} - eye (q)) < 1e-8);
    assert (sqrt (sum (trained.Uq{k} .^ 2, 1)), ones (1, q), 1e-12);
    assert (all (diff (trained.Lambdaq{k}) <= 1e-12 * max (trained.Lambdaq{k})));
    assert (s2 > 0);
  end
  assert (sum (trained.Pi), 1, 1e-12);
  assert (sum (trained.NumVictories) - sum (model.NumVictories), steps);
end

function training_lowers_the_held_out_loss ()
  Xtrain = near_lines_data (200);
  Xtest = near_lines_data (200);
  model = make_pca_model (Xtrain, 2, 2, 1);
  before = ardelscore (Xtest, model);
  trained = ardelfit (model, 2000);
  check_consistent_units (trained, model, 2000);
  after = ardelscore (Xtest, trained);
  assert (after < before - 0.5, sprintf ("loss %g before, %g after", before, after));
end

function step_counts ()
  X = near_lines_data (20);
  model = make_pca_model (X, 1, 2, 1);
  model.Pi = [1 3];
  for steps = [0, -3, 0.7, -0.7, NaN, 2^31, -2^31 - 1]
    trained = ardelfit (model, steps);
    expected = model;
    expected.Pi = [0.25 0.75];
    assert (isequal (trained, expected), sprintf ("steps = %g", steps));
  end
  trained = ardelfit (model, 1.9);
  assert (sum (trained.NumVictories), 1);
end

function calls_in_the_same_second_agree ()
  X = near_lines_data (30);
  model = make_pca_model (X, 2, 2, 1);
  train = @() ardelfit (model, 40);
  [a, b] = calls_within_one_second (train, train);
  assert (isequal (a, b));
end

function both_back_ends_agree ()
  here = fileparts (which ("ardelfit"));
  variants = dir (fullfile (here, "variants"));
  variants = variants(! ismember ({variants.name}, {".", ".."}));
  assert (numel (variants) == 1, "the second back-end's ardelfit was not built");
  other = fullfile (here, "variants", variants(1).name);
  X = near_lines_data (40);
  model = make_pca_model (X, 2, 2, [1 2 1 2]);
  [a, b] = calls_within_one_second (@() ardelfit (model, 30), @() train_with (other, model, 30));
  assert (isequal (a.NumVictories, b.NumVictories));
  for f = {"Means", "W", "M", "MInv", "Lambdaq", "Sigma2", "SumDevMeanXN", "SumMeanXNXNT"}
    for k = 1:4
      assert (a.(f{1}){k}, b.(f{1}){k}, -1e-8);
    end
  end
  for k = 1:4                               % R and Uq up to the signs of eigenvectors
    assert (abs (a.R{k}), abs (b.R{k}), 1e-8);
    assert (abs (a.Uq{k}), abs (b.Uq{k}), 1e-8);
  end
  assert (a.Pi, b.Pi, -1e-12);
end

function trained = train_with (folder, model, steps)
  % ardelfit as built in `folder`, which shadows the default one for this call only.
  addpath (folder); clear ardelfit;
  unwind_protect
    assert (strcmp (fileparts (which ("ardelfit")), folder));
    trained = ardelfit (model, steps);
  unwind_protect_cleanup
    rmpath (folder); clear ardelfit;
  end_unwind_protect
end

function input_is_never_changed ()
  X = near_lines_data (30);
  model = make_pca_model (X, 2, 2, 1);
  model.Notes = {{[1 2]}, "kept"};
  alias = model;
  snapshot = deep_snapshot (model);
  trained = ardelfit (model, 100);
  assert (isequaln (model, snapshot));
  assert (isequaln (alias, snapshot));
  assert (! isequal (trained.W, model.W));
  assert (isequal (trained.Notes, model.Notes));
end

function failures_raise_clear_errors ()
  X = near_lines_data (10);
  good = make_pca_model (X, 1, 2, 1);
  snapshot = deep_snapshot (good);
  empty = good; empty.Samples = zeros (3, 0);
  inf_sample = good; inf_sample.Samples(3, 4) = -Inf;
  dead = good; dead.Sigma2{2} = 0;
  q0 = good; q0.W{2} = zeros (3, 0);
  cases = {
    "ardelfit:notEnoughInputs", {good};
    "ardelfit:modelNotStruct", {"model", 1};
    "ardelfit:badInput", {good, "1"};
    "ardelfit:noSamples", {empty, 1};
    "ardelfit:badSamples", {inf_sample, 1};
    "ardelfit:noWinner", {dead, 3};
    "ardelfit:badLatentDim", {q0, 1};
    "ardelfit:missingField", {rmfield(good, "SumMeanXNXNT"), 1};
    "ardelfit:missingField", {rmfield(good, "NumVictories"), 1};
    "ardelfit:fieldNotCell", {setfield(good, "R", eye(1)), 1};
    "ardelfit:tooFewCells", {setfield(good, "M", {1}), 1};
    "ardelfit:badCell", {setfield(good, "SumDevMeanXN", {ones(3, 1), ones(2, 1)}), 1};
    "ardelfit:badCell", {setfield(good, "R", {1, [1 0]}), 1};
    "ardelfit:badCell", {setfield(good, "Lambdaq", {1, [1 2]}), 1};
    "ardelfit:badField", {setfield(good, "NumVictories", [0 0 0]), 1};
    "ardelfit:badInput", {setfield(good, "Samples", int8(X)), 1};
  };
  for c = 1:rows (cases)
    expect_error (cases{c, 1}, @ardelfit, cases{c, 2}{:});
  end
  try
    ardelfit (dead, 3);
  catch err
    assert (! isempty (strfind (err.message, "step 1")), err.message);
  end
  try
    ardelfit (inf_sample, 50);
  catch err
    assert (err.message, ["ardelfit: sample 4 (column 4 of model.Samples) is not finite: ", ...
                          "its row 3 is -Inf; every sample must be finite to train"]);
  end
  % No winner: the cause is named, a map without units before the first step.
  no_units = good; no_units.Sigma2 = cell (1, 0); no_units.Pi = []; no_units.NumVictories = [];
  err = expect_error ("ardelfit:noWinner", @ardelfit, no_units, 1);
  assert (err.message, ["ardelfit: the map has no units (model.Sigma2 is empty), so none of ", ...
                        "the 1 steps can find a winner; training needs at least one unit"]);
  assert (size (ardelfit (no_units, 0).Pi), [0, 0]);
  far = make_pca_model ([randn(1, 30); 0.1 * randn(2, 30)], 1, 2, 1);   % near a line
  far.Samples(:, end + 1) = [0; 1e5; 0];
  err = expect_error ("ardelfit:noWinner", @ardelfit, far, 5000);
  assert (! isempty (regexp (err.message, ["sample 31 \\(column 31 of model.Samples\\) is so ", ...
                                           "far from every unit that its likelihood ", ...
                                           "exp\\(log-density\\) underflows to 0"], "once")),
          err.message);
  kept = ardelfit (inf_sample, 0);
  assert (isequal (kept.Samples, inf_sample.Samples) && isequal (kept.W, inf_sample.W));
  assert (isequaln (good, snapshot));
  alive = ardelfit (good, 3);
  assert (sum (alive.NumVictories), 3);
end
