function test_korvifit ()
  % End-to-end tests of korvifit (with korvipick) in the host.
  rand ("seed", 3); randn ("seed", 3);
  units_find_the_clusters_and_stay_valid ();
  every_selector_trains ();
  time_series_mode_learns_a_linear_target ();
  step_counts ();
  time_series_flag_truncates ();
  calls_in_the_same_second_agree ();
  input_is_never_changed ();
  failures_raise_clear_errors ();
  printf ("test_korvifit: all passed\n");
end

function check_valid_model (trained, model, steps)
  K = numel (trained.Nu);
  for k = 1:K
    C = trained.C{k};
    assert (norm (trained.CInv{k} * C - eye (rows (C)), 1) < 1e-8);
    assert (cond (C) <= 1e6 * (1 + 1e-8));
    assert (trained.Nu{k} >= 2.01 && trained.Nu{k} <= 10000);
  end
  assert (sum (trained.Pi), 1, 1e-12);
  assert (sum (trained.NumVictories) - sum (model.NumVictories), steps);
end

function units_find_the_clusters_and_stay_valid ()
  centres = [0 8 0 8; 0 0 8 8];
  [X, truth] = clustered_data (centres, 150, 0.8);
  model = make_student_t_model (X, 3, 3, 8);
  trained = korvifit (model, 3000, 0);
  check_valid_model (trained, model, 3000);
  means = cell2mat (trained.Means(:)');
  for c = 1:columns (centres)
    assert (min (sqrt (sum ((means - centres(:, c)) .^ 2, 1))) < 1.0,
            sprintf ("no unit near cluster %d", c));
  end
  % The assignment separates the clusters: almost every sample falls in a unit whose
  % samples come mostly from the sample's own cluster (units between clusters may mix a few).
  idx = korvipick (trained, X);
  matched = 0;
  for k = unique (idx(:))'
    members = truth(idx == k);
    matched += sum (members == mode (members));
  end
  assert (matched / numel (truth) > 0.97, sprintf ("%d of %d matched", matched, numel (truth)));
end

function every_selector_trains ()
  [X, ~] = clustered_data ([0 6; 0 0; 0 3], 100, 1.0);
  model = make_student_t_model (X, 1, 3, 6);
  for selector = [0, 1, 2, 0.9, -0.5, 2.99]
    trained = korvifit (model, 400, selector);
    check_valid_model (trained, model, 400);
  end
end

function time_series_mode_learns_a_linear_target ()
  [X, ~] = clustered_data ([2 6; 2 6], 200, 1.0);
  beta = [1.5; -0.7];
  model = make_student_t_model (X, 1, 2, 8);
  model.TimeSeries = 1;
  model.Coefficients = {zeros(2, 1), zeros(2, 1)};
  model.OutputsTimeSeries = beta' * X;
  trained = korvifit (model, 4000, 0);
  idx = korvipick (trained, X);
  predicted = zeros (1, columns (X));
  for i = 1:columns (X)
    predicted(i) = trained.Coefficients{idx(i)}' * X(:, i);
  end
  before = mean (model.OutputsTimeSeries .^ 2);
  after = mean ((model.OutputsTimeSeries - predicted) .^ 2);
  assert (after < 0.2 * before, sprintf ("error %g before, %g after", before, after));
end

function step_counts ()
  [X, ~] = clustered_data ([0 5; 0 5], 40, 1.0);
  model = make_student_t_model (X, 1, 2, 6);
  model.Pi = [1 3];
  % No step: only Pi is divided by its sum.
  for steps = [0.5, -0.99, NaN, 2^31, -2^31 - 1, 1e300]
    trained = korvifit (model, steps, 0);
    expected = model;
    expected.Pi = [0.25 0.75];
    assert (isequal (trained, expected), sprintf ("steps = %g", steps));
  end
  % The absolute value of the truncation.
  for c = {{-5.7, 5}, {5.7, 5}, {[3 100], 3}}
    trained = korvifit (model, c{1}{1}, 1);
    assert (sum (trained.NumVictories), c{1}{2});
  end
end

function time_series_flag_truncates ()
  [X, ~] = clustered_data ([0 5; 0 5], 40, 1.0);
  model = make_student_t_model (X, 1, 2, 6);
  model.TimeSeries = 0.5;            % off: Coefficients and targets are not needed
  korvifit (model, 10, 0);
  model.TimeSeries = -1;             % on: they are
  expect_error ("korvifit:missingField", @korvifit, model, 10, 0);
  model.Coefficients = {zeros(2, 1), zeros(2, 1)};
  model.OutputsTimeSeries = ones (1, columns (X));
  trained = korvifit (model, 10, 0);
  assert (any (trained.Coefficients{1} != 0) || any (trained.Coefficients{2} != 0));
end

function calls_in_the_same_second_agree ()
  [X, ~] = clustered_data ([0 5; 0 5], 60, 1.0);
  model = make_student_t_model (X, 2, 2, 6);
  train = @() korvifit (model, 60, 0);
  [a, b] = calls_within_one_second (train, train);
  assert (isequal (a, b));
end

function input_is_never_changed ()
  [X, ~] = clustered_data ([0 5; 0 5], 60, 1.0);
  model = make_student_t_model (X, 2, 2, 6);
  model.TimeSeries = 1;
  model.Coefficients = repmat ({zeros(2, 1)}, 1, 4);
  model.OutputsTimeSeries = X(1, :);
  model.Extra = {{[1 2 3]}, "text"};       % fields the trainer does not know pass through
  alias = model;                           % shares storage with model in the host
  snapshot = deep_snapshot (model);
  trained = korvifit (model, 200, 2);
  assert (isequaln (model, snapshot));
  assert (isequaln (alias, snapshot));
  assert (! isequal (trained.Means, model.Means));
  assert (isequal (trained.Extra, model.Extra));
end

function failures_raise_clear_errors ()
  [X, ~] = clustered_data ([0 5; 0 5], 30, 1.0);
  good = make_student_t_model (X, 1, 2, 6);
  snapshot = deep_snapshot (good);
  ts = good; ts.TimeSeries = 1;
  ts.Coefficients = {zeros(2, 1), zeros(2, 1)}; ts.OutputsTimeSeries = ones (1, 60);
  nan_unit = good; nan_unit.Nu{2} = 2;
  empty = good; empty.Samples = zeros (2, 0);
  nan_sample = good; nan_sample.Samples(2, [17 30]) = [NaN, Inf];
  huge = good;                              % condition ratio 2^51, beyond what 0.1 can change
  huge.C{1} = 2^60 * [1, 1 - 2^-50; 1 - 2^-50, 1];
  huge.CInv{1} = inv (huge.C{1});
  cases = {
    "korvifit:notEnoughInputs", {good, 10};
    "korvifit:modelNotStruct", {{good}, 10, 0};
    "korvifit:badInput", {good, "ten", 0};
    "korvifit:badInput", {good, [], 0};
    "korvifit:badInput", {good, 10, []};
    "korvifit:badSelector", {good, 10, NaN};
    "korvifit:badSelector", {good, 10, 3};
    "korvifit:badSelector", {good, 10, -1};
    "korvifit:noSamples", {empty, 1, 0};
    "korvifit:badSamples", {nan_sample, 1, 0};
    "korvifit:badSamples", {nan_sample, -3, 2};
    "korvifit:noWinner", {nan_unit, 5, 0};
    "korvifit:conditionLimit", {huge, 5, 0};
    "korvifit:missingField", {rmfield(good, "AverageNu"), 1, 0};
    "korvifit:missingField", {rmfield(good, "Samples"), 1, 0};
    "korvifit:missingField", {rmfield(good, "TimeSeries"), 1, 0};
    "korvifit:missingField", {rmfield(ts, "OutputsTimeSeries"), 1, 0};
    "korvifit:fieldNotCell", {setfield(good, "AverageNu", [0 0]), 1, 0};
    "korvifit:tooFewCells", {setfield(good, "Means", {[0; 0]}), 1, 0};
    "korvifit:tooFewCells", {setfield(ts, "Coefficients", {zeros(2, 1)}), 1, 0};
    "korvifit:badCell", {setfield(good, "C", {eye(2), eye(3)}), 1, 0};
    "korvifit:badCell", {setfield(good, "AverageNu", {0, []}), 1, 0};
    "korvifit:badCell", {setfield(ts, "Coefficients", {zeros(3, 1), zeros(2, 1)}), 1, 0};
    "korvifit:badField", {setfield(good, "Pi", [0.5 0.25 0.25]), 1, 0};
    "korvifit:badField", {setfield(good, "NumVictories", 0), 1, 0};
    "korvifit:badField", {setfield(ts, "OutputsTimeSeries", ones(1, 59)), 1, 0};
    "korvifit:badInput", {setfield(good, "Samples", single(X)), 1, 0};
    "korvifit:badInput", {setfield(good, "Pi", int32([1 1])), 1, 0};
    "korvifit:badInput", {setfield(good, "TimeSeries", []), 1, 0};
  };
  for c = 1:rows (cases)
    expect_error (cases{c, 1}, @korvifit, cases{c, 2}{:});
  end
  assert (isequaln (good, snapshot));
  % The failed unit is named.
  try
    korvifit (huge, 5, 0);
  catch err
    assert (! isempty (strfind (err.message, "unit 1")), err.message);
  end
  % A non-finite sample fails before the first step and is named; without steps it is kept.
  try
    korvifit (nan_sample, 100, 0);
  catch err
    assert (err.message, ["korvifit: sample 17 (column 17 of model.Samples) is not finite: ", ...
                          "its row 2 is NaN; every sample must be finite to train"]);
  end
  % A map without units fails before the first step, and says so.
  no_units = good; no_units.Nu = cell (1, 0); no_units.Pi = []; no_units.NumVictories = [];
  err = expect_error ("korvifit:noWinner", @korvifit, no_units, 1, 0);
  assert (err.message, ["korvifit: the map has no units (model.Nu is empty), so none of the ", ...
                        "1 steps can find a winner; training needs at least one unit"]);
  assert (size (korvifit (no_units, 0, 0).Pi), [0, 0]);
  kept = korvifit (nan_sample, 0, 0);
  assert (isequaln (kept.Samples, nan_sample.Samples) && sum (kept.Pi) == 1);
  alive = korvifit (good, 5, 0);                          % the host is alive
  assert (sum (alive.NumVictories), 5);
end
