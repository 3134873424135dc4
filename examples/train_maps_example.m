function train_maps_example ()
  % Trains both kinds of map on synthetic data and uses them:
  %   a Student-t map (korvifit, korvipick) on three 2-D clusters, and
  %   a probabilistic-PCA map (ardelfit, ardelscore) on data near three lines in 3-D.
  rand ("seed", 7); randn ("seed", 7);
  student_t_map ();
  pca_map ();
end

function student_t_map ()
  centres = [0 6 3; 0 0 5];
  per = 400;
  X = []; truth = [];
  for c = 1:columns (centres)
    % Heavy-tailed clusters: Gaussian samples scaled by a chi-square draw (t, 4 dof).
    w = sqrt (4 ./ sum (randn (4, per) .^ 2, 1));
    cluster = centres(:, c) + 0.7 * randn (2, per) .* w;
    X = [X, cluster];
    truth = [truth, c * ones(1, per)];
  end
  rows = 2; cols = 2; K = rows * cols;
  steps = 10000;
  % Selector 2 (log-distance) lets each unit's nu follow the tails of its samples. With
  % selector 0 the units' nu fall to the lower bound 2.01 on data this heavy-tailed, and a
  % unit left with a larger nu can take over a second cluster (see help korvifit).
  selector = 2;
  model = make_student_t_model (X, rows, cols, 10, selector);
  tic;
  trained = korvifit (model, steps, selector);
  idx = korvipick (trained, X);
  seconds = toc;

  printf ("Student-t map, %d x %d units, %d samples of 3 clusters, %d steps, selector %d (%.1f s)\n",
          rows, cols, columns (X), steps, selector, seconds);
  printf ("  unit  wins  samples  nu        mean\n");
  for k = 1:K
    printf ("  %4d  %4d  %7d  %8.2f  (%5.2f, %5.2f)\n", k, trained.NumVictories(k),
            sum (idx == k), trained.Nu{k}, trained.Means{k});
  end
  printf ("  Pi sums to %.6f\n", sum (trained.Pi));
  % How well the assignment matches the clusters: each unit labelled by its majority cluster.
  matched = 0;
  for k = 1:K
    members = truth(idx == k);
    if (! isempty (members))
      matched += max (accumarray (members(:), 1, [3, 1]));
    end
  end
  printf ("  %.1f%% of the samples fall in a unit whose majority is their own cluster\n",
          100 * matched / columns (X));
  printf ("  Selector 2 sets each nu so that a t distribution's mean log-distance matches that of\n");
  printf ("  the unit's recent samples. For a unit holding a whole cluster (t, 4 dof) nu varies\n");
  printf ("  from run to run: typically 4 to 22 (median 5.5 over 30 runs), now and then 9900.02.\n");
  printf ("  9900.02, common for units that share a cluster, means no root: their samples' mean\n");
  printf ("  log-distance has reached the Gaussian value, which t distributions only approach.\n\n");
end

function pca_map ()
  D = 3; per = 300;
  directions = [1 0 0; 0 1 0; 1 1 1]' ./ sqrt ([1 1 3]);
  offsets = [0 0 0; 5 0 0; 0 5 5]';
  make = @(n) sample_lines (directions, offsets, n);
  Xtrain = make (per);
  Xtest = make (per);
  model = make_pca_model (Xtrain, 2, 2, 1);
  before = ardelscore (Xtest, model);
  tic;
  trained = ardelfit (model, 3000);
  seconds = toc;
  after = ardelscore (Xtest, trained);
  printf ("Probabilistic-PCA map, 2 x 2 units of latent dimension 1, %d samples near 3 lines\n",
          columns (Xtrain));
  printf ("  held-out mean negative log-likelihood: %.3f before, %.3f after 3000 steps (%.1f s)\n",
          before, after, seconds);
  printf ("  noise variance per unit:");
  printf (" %.4f", cell2mat (trained.Sigma2(:)));
  printf ("\n");
end

function X = sample_lines (directions, offsets, per)
  X = [];
  for j = 1:columns (directions)
    t = 3 * randn (1, per);
    line = offsets(:, j) + directions(:, j) * t + 0.1 * randn (3, per);
    X = [X, line];
  end
end
