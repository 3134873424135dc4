function test_ardelscore ()
  % End-to-end tests of ardelscore in the host.
  rand ("seed", 5); randn ("seed", 5);
  matches_an_independent_gaussian_mixture ();
  output_slots_follow_the_request ();
  no_samples_and_no_units ();
  far_samples_and_empty_weights ();
  bad_inputs_raise_clear_errors ();
  printf ("test_ardelscore: all passed\n");
end

function model = scoring_model ()
  X = randn (3, 50) * 2;
  model = make_pca_model (X, 2, 2, [1 2 1 3]);   % mixed latent dimensions, q = D included
  model.Pi = [0.1 0.2 0.3 0.4];
  for k = 1:4
    model.Sigma2{k} = 0.5 + rand ();
    model.Lambdaq{k} = sort (model.Lambdaq{k} + 2 * rand (size (model.Lambdaq{k})), "descend");
    model.Means{k} = randn (3, 1);
  end
end

function matches_an_independent_gaussian_mixture ()
  model = scoring_model ();
  X = 2 * randn (3, 40);
  [nll, ll, recon, latent, resp] = ardelscore (X, model);
  [ll_ref, resp_ref, recon_ref, latent_ref] = pca_mixture_reference (X, model);
  assert (size (ll), [1, 40]);
  assert (size (recon), [3, 4, 40]);
  assert (size (latent), [3, 4, 40]);
  assert (size (resp), [4, 40]);
  assert (ll, ll_ref, -1e-10);
  assert (nll, -mean (ll), -1e-12);
  assert (resp, resp_ref, 1e-10);
  assert (recon, recon_ref, 1e-10);
  assert (latent, latent_ref, 1e-10);
  assert (sum (resp, 1), ones (1, 40), 1e-12);
  % Entries beyond a unit's latent dimension stay exactly zero.
  assert (all (latent(2:3, 1, :)(:) == 0) && all (latent(3, 2, :)(:) == 0));
  % With q = D the reconstruction is the sample itself.
  assert (squeeze (recon(:, 4, :)), X, 1e-10);
end

function output_slots_follow_the_request ()
  model = scoring_model ();
  X = randn (3, 6);
  [n5, l5, r5, z5, p5] = ardelscore (X, model);
  ardelscore (X, model);                     % nlhs = 0: the first result goes to ans
  assert (ans, n5);
  n1 = ardelscore (X, model);
  assert (n1, n5);
  [n2, l2] = ardelscore (X, model);
  assert (isequal ({n2, l2}, {n5, l5}));
  [n3, l3, r3] = ardelscore (X, model);
  assert (isequal ({n3, l3, r3}, {n5, l5, r5}));
  [n4, l4, r4, z4] = ardelscore (X, model);
  assert (isequal ({n4, l4, r4, z4}, {n5, l5, r5, z5}));
end

function no_samples_and_no_units ()
  model = scoring_model ();
  [nll, ll, recon, latent, resp] = ardelscore (zeros (3, 0), model);
  assert (isnan (nll));
  assert (size (ll), [1, 0]);
  assert (size (recon), [3, 4, 0]);
  assert (size (latent), [3, 4, 0]);
  assert (size (resp), [4, 0]);

  empty = model;
  for f = {"Sigma2", "Means", "W", "Uq", "Lambdaq", "MInv", "M", "R", "SumDevMeanXN", "SumMeanXNXNT"}
    empty.(f{1}) = cell (1, 0);
  end
  empty.Pi = zeros (1, 0);
  [nll, ll, recon, ~, resp] = ardelscore (randn (3, 2), empty);
  assert (nll, Inf);
  assert (ll, [-Inf, -Inf]);
  assert (size (recon), [3, 0, 2]);
  assert (size (resp), [0, 2]);
end

function far_samples_and_empty_weights ()
  model = scoring_model ();
  model.Pi(2) = 0;
  X = [randn(3, 3), 1e3 * ones(3, 1)];      % the last sample lies far from every unit
  [~, ll, recon, ~, resp] = ardelscore (X, model);
  assert (all (isfinite (ll)));
  assert (ll(4) < -1000);
  assert (sum (resp(:, 4)), 1, 1e-12);
  assert (all (resp(2, :) == 0));
  assert (all (isfinite (recon(:, 2, :)(:))));
  % Beyond a log-density of about -7.44e8 even the 100-bit likelihoods underflow to 0.
  [~, ll, recon, ~, resp] = ardelscore ([0; 0; 0] + [1e3, 1e6], model);
  assert (isfinite (ll(1)) && ll(2) == -Inf);
  assert (all (isnan (resp(:, 2))) && all (isfinite (recon(:))));
  model.Pi(:) = 0;
  [nll, ll, ~, ~, resp] = ardelscore (X, model);
  assert (nll, Inf);
  assert (all (ll == -Inf) && all (isnan (resp(:))));
end

function bad_inputs_raise_clear_errors ()
  good = scoring_model ();
  X = randn (3, 4);
  snapshot = deep_snapshot (good);
  q0 = good; q0.W{2} = zeros (3, 0);
  q4 = good; q4.W{2} = randn (3, 4);
  cases = {
    "ardelscore:notEnoughInputs", {X};
    "ardelscore:modelNotStruct", {X, 1};
    "ardelscore:badInput", {single(X), good};
    "ardelscore:badInput", {{X}, good};
    "ardelscore:dimensionMismatch", {randn(2, 4), good};
    "ardelscore:badLatentDim", {X, q0};
    "ardelscore:badLatentDim", {X, q4};
    "ardelscore:missingField", {X, rmfield(good, "MInv")};
    "ardelscore:missingField", {X, rmfield(good, "Samples")};
    "ardelscore:fieldNotCell", {X, setfield(good, "Uq", 1)};
    "ardelscore:tooFewCells", {X, setfield(good, "Lambdaq", {1})};
    "ardelscore:badCell", {X, setfield(good, "Means", {1, 2, 3, 4})};
    "ardelscore:badCell", {X, setfield(good, "MInv", {1, 1, 1, 1})};
    "ardelscore:badCell", {X, setfield(good, "Sigma2", {1, 1; 1, [1 1]})};
    "ardelscore:badCell", {X, setfield(good, "Uq", {1, 1, 1, 1})};
    "ardelscore:badField", {X, setfield(good, "Pi", [1 1 1])};
  };
  for c = 1:rows (cases)
    expect_error (cases{c, 1}, @ardelscore, cases{c, 2}{:});
  end
  try
    ardelscore (X, q0);
  catch err
    assert (! isempty (strfind (err.message, "unit 2")), err.message);
  end
  try
    ardelscore (randn (2, 4), good);
  catch err
    assert (err.message, ["ardelscore: X (input 1) has 2 rows, but the model's samples have ", ...
                          "3 dimensions (model.Samples has 3 rows)"]);
  end
  assert (isequaln (good, snapshot));
  assert (isfinite (ardelscore (X, good)));     % the host is alive
end
