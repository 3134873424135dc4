% TRAINED = korvifit (MODEL, STEPS, SELECTOR)
%
% Trains a self-organizing map of multivariate Student-t units online, one
% randomly drawn sample per step, and returns the trained copy of MODEL. MODEL
% itself is never changed.
%
% Every step draws a column s = rand() mod n of Samples (the generator is seeded
% from the clock in seconds, so calls within the same second repeat), finds the
% grid position with the largest neighbourhood-weighted likelihood of the
% sample (width (GridRows + GridCols)/8 * (1 - t/STEPS)), counts the win in
% NumVictories and moves every unit towards the sample with learning rate
% 1/(100 + 0.01 t) times its neighbourhood weight. Covariances are kept at a
% condition number of at most 1e6 by adding 0.1 to their diagonal, and the
% degrees of freedom are re-estimated within [2.01, 10000]: where the search
% finds no root there, nu becomes the point of the grid 2.01, 101.99, 201.97,
% ..., 9900.02 at which the equation is nearest zero (2.01 or 9900.02 when the
% running average lies beyond what the equation can match). At the end Pi is
% divided by its sum.
%
% Inputs
%   MODEL     struct with the fields (K = GridRows * GridCols units, unit k is
%             cell k in column-major order of the grid):
%               Samples            D x n data, one sample per column
%               Nu                 GridRows x GridCols cell of 1 x 1 degrees of freedom
%               Means              K cells of D x 1 means
%               C, CInv            K cells of D x D covariances and their inverses
%               AverageNu          K cells of 1 x 1 running averages <.> of the
%                                  statistic of SELECTOR's equation (start
%                                  values: see SELECTOR)
%               Pi                 K mixing weights
%               NumVictories       K win counts
%               TimeSeries         nonzero (after truncation) adds a linear
%                                  predictor per unit:
%               Coefficients       K cells of D x 1 coefficients
%               OutputsTimeSeries  at least n targets, one per sample column
%   STEPS     number of steps: the absolute value of the truncated first element
%             (NaN, or beyond the int32 range, trains no step)
%   SELECTOR  degrees-of-freedom equation, truncated toward zero:
%               0  weights:      log(nu/2) - psi(nu/2) + 1 + <log u - u> + psi((nu+D)/2) - log((nu+D)/2) = 0
%               1  digamma:      <psi((nu+D)/2) + log(2/T) - (nu+D)/T> + log(nu/2) + 1 - psi(nu/2) = 0
%               2  log-distance: (psi(D/2) - psi(nu/2) + log(nu-2))/2 - <log sqrt(delta)> = 0
%             with delta the squared Mahalanobis distance of the sample,
%             T = nu/(nu-2) delta + nu, u = (nu+D)/T, and <.> the running average
%             kept in AverageNu: statistic * r + A * (1 - r) with
%             r = eta h / Pi (eta the learning rate, h the unit's neighbourhood
%             weight, Pi its updated mixing weight), so the start value fades
%             within the first few hundred steps. Start AverageNu at a value the
%             statistic takes, as examples/make_student_t_model.m does (its
%             fifth argument is the selector). Values below are for D = 2:
%               0  log u - u is at most -1 (u = 1, a sample at the unit's centre
%                  scale) and averages psi(nu/2) - log(nu/2) - psi((nu+D)/2)
%                  + log((nu+D)/2) - 1 on t data: -1.09 at nu = 4, -1.02 at
%                  nu = 10. Start at -1 (make_student_t_model's default) or at
%                  that mean. The equation has a root only for averages between
%                  -1.30 and -1: from 0, nu stays at 9900.02 until the average
%                  falls below -1; from -1 it may first rise to the hundreds or
%                  thousands.
%               1  the statistic is below -1 and averages
%                  psi(nu/2) - log(nu/2) - 1 on t data: -1.27 at nu = 4, -1.10
%                  at nu = 10. Start at that mean. The equation has a root only
%                  for averages between -1.57 and -1: from -1 or 0, nu goes to
%                  the top of the range and stays in the thousands over 10000
%                  steps.
%               2  log sqrt(delta) averages (psi(D/2) - psi(nu/2) + log(nu-2))/2
%                  on t data: -0.15 at nu = 4, 0.00 at nu = 10. On Gaussian data
%                  it averages (psi(D/2) + log 2)/2, the value the equation
%                  approaches as nu grows: 0.06 for D = 2 (0.70 for D = 5, 1.10
%                  for D = 10). The statistic does not depend on nu, so the
%                  start values of AverageNu and Nu have no lasting effect.
%
% Choosing SELECTOR
%   Measured with one unit on 4000 2-D samples of t data (3, 5, 10 and 30
%   degrees of freedom) and of Gaussian data over 10000 to 30000 steps, and
%   with 2 x 2 maps on three 2-D clusters of t data with 4 degrees of freedom:
%     0  On heavy-tailed data (t with 3 or 5 degrees of freedom) nu fell to
%        2.01 within 10000 steps in 57 of 58 runs, from every start tried, and
%        stayed there: below about 3 the factor nu/(nu-2) in T makes every
%        sample look distant, and the average drops out of the range in which
%        the equation has a root. On lighter tails nu settles below the true
%        value (6 to 10 for 10 degrees of freedom, 13 to 37 for 30). On
%        Gaussian data it is still moving after 30000 steps (28 to 153 from the
%        mean start, up to thousands from -1 or 0). In the maps most units end
%        at 2.01, and after 10000 steps a unit left with a larger nu often
%        takes over a second cluster.
%     1  The same equation with psi((nu+D)/2) - log((nu+D)/2) inside the
%        average. Started at the mean above it behaves like selector 0 (2.01 on
%        t data with 3 or 5 degrees of freedom and for most units of the maps)
%        but moves more slowly and stays nearer the start Nu. Started at -1 or
%        0, nu stays in the thousands, in the maps too.
%     2  nu makes a t distribution's mean of log sqrt(delta) equal the unit's
%        running average, whatever the start. It follows the tails but is
%        noisy, as the average spans only about Pi (100 + 0.01 t) recent
%        samples of the unit: after 10000 steps 2.8 to 3.6 for 3 degrees of
%        freedom, 4.8 to 14 for 5, 4.8 to 22 for 10, 9 to 200 and at times
%        9900.02 for 30. On Gaussian data the average often reaches the
%        Gaussian value and nu is mostly 9900.02. In the maps a unit that holds
%        a whole cluster mostly ends at 3 to 12 and units that share a cluster
%        often at 9900.02; in every run over 96% of the samples fell in a unit
%        whose majority is their own cluster.
%
% Output
%   TRAINED   MODEL with Means, C, CInv, Nu, AverageNu, Pi, NumVictories (and
%             Coefficients) trained.
%
% Errors (identifier korvifit:<mnemonic>); none leaves a half-trained model behind
%   notEnoughInputs  fewer than three inputs
%   modelNotStruct   MODEL is not a non-empty struct
%   badInput         STEPS or SELECTOR is not a non-empty real double, or a field
%                    of the wrong class
%   badSelector      SELECTOR does not truncate to 0, 1 or 2 (NaN included)
%   missingField, fieldNotCell, tooFewCells, badCell, badField
%                    a field is missing, of the wrong class, with too few cells
%                    or of the wrong size (the message names field and unit)
%   sizeTooLarge     a size exceeds int32
%   noSamples        Samples has no columns but STEPS >= 1
%   badSamples       Samples holds NaN or Inf and STEPS >= 1 (names the first such
%                    column and its row); raised before the first step
%   noWinner         a step in which no grid position wins (a unit's density is
%                    NaN or degenerate: Nu <= 2, C not positive definite, a NaN
%                    in a unit; the message names the step)
%   conditionLimit   a covariance could not be conditioned (names the unit)
%   lapackFailure    a decomposition failed (the matrices are printed first)
%
% Example
%   X = [randn(2, 100), randn(2, 100) + 5];
%   [rows, cols] = deal (2, 2);  K = rows * cols;
%   model.Samples = X;  model.Nu = num2cell (5 * ones (rows, cols));
%   model.Means = num2cell (X(:, randperm (200, K)), 1);
%   model.C = repmat ({eye(2)}, 1, K);  model.CInv = model.C;
%   model.AverageNu = num2cell (-ones (1, K));
%   model.Pi = ones (1, K) / K;  model.NumVictories = zeros (1, K);
%   model.TimeSeries = 0;
%   trained = korvifit (model, 2000, 0);
%   idx = korvipick (trained, X);
%
% See also: korvipick.
