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
%               Samples            D x n data, one sample per column, finite
%               Nu                 GridRows x GridCols cell of 1 x 1 degrees of
%                                  freedom; its shape is the grid's shape, so a
%                                  reshaped Nu (say 1 x 4 for 2 x 2) trains
%                                  another map: neighbourhoods follow the grid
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
%             Of a struct array only MODEL(1) is read and trained; the others
%             are returned as they are.
%   STEPS     number of steps: the absolute value of the truncated first element
%             (NaN, or beyond the int32 range, trains no step)
%   SELECTOR  degrees-of-freedom equation, truncated toward zero:
%               0  weights:      log(nu/2) - psi(nu/2) + 1 + <log u - u> + psi((nu+D)/2) - log((nu+D)/2) = 0
%               1  digamma:      <psi((nu+D)/2) + log(2/T) - (nu+D)/T> + log(nu/2) + 1 - psi(nu/2) = 0
%               2  log-distance: (psi(D/2) - psi(nu/2) + log(nu-2))/2 - <log sqrt(delta)> = 0
%             with delta the squared Mahalanobis distance of the sample,
%             T = nu/(nu-2) delta + nu, u = (nu+D)/T, and <.> the running average
%             kept in AverageNu: statistic * r + A * (1 - r), r = eta h / Pi (eta
%             the learning rate, h the unit's neighbourhood weight, Pi its new
%             mixing weight), so a start value fades over the first few hundred
%             steps. Equations 0 and 1 have a root only while <.> lies in a
%             range, so start AverageNu at a value their statistic takes, as
%             examples/make_student_t_model.m does (its fifth argument is the
%             selector). For D = 2:
%               0  -1, the largest value of log u - u (its mean on t data is
%                  -1.09 at nu = 4); roots exist for <.> in (-1.304, -1). From 0,
%                  nu stays at 9900.02 until <.> falls below -1.
%               1  psi(nu/2) - log(nu/2) - 1, the statistic's mean on t data
%                  (-1.27 at nu = 4); roots exist for <.> in (-1.574, -1). From -1
%                  or 0, nu stays in the thousands.
%               2  any value: log sqrt(delta) does not depend on nu, and <.> soon
%                  reaches its mean, (psi(D/2) - psi(nu/2) + log(nu-2))/2 on t
%                  data (-0.15 at nu = 4) and (psi(D/2) + log 2)/2 on Gaussian
%                  data (0.06), which the equation approaches as nu grows.
%
% Choosing SELECTOR
%   Measured with one unit on 4000 2-D samples of t data (3, 5, 10 and 30
%   degrees of freedom) and of Gaussian data over 10000 to 30000 steps, and
%   with 2 x 2 maps on three 2-D clusters of t data with 4 degrees of freedom:
%     0  On heavy-tailed data (3 or 5 degrees of freedom) nu falls to 2.01 and
%        stays there, from every start tried, and so do most units of the maps;
%        on lighter tails it settles below the true value (6 to 10 for 10, 13
%        to 37 for 30), and on Gaussian data it is still moving after 30000
%        steps.
%     1  Started at its mean it behaves like 0, but moves more slowly; started
%        at -1 or 0, nu stays in the thousands on every data set.
%     2  nu follows the tails, but noisily, as <.> spans only about
%        Pi (100 + 0.01 t) recent samples: after 10000 steps 2.8 to 3.6 for 3
%        degrees of freedom, 4.8 to 14 for 5, 4.8 to 22 for 10, mostly 9900.02
%        on Gaussian data. In the maps a unit that holds a whole cluster ends
%        at 3 to 12, units that share one often at 9900.02. The choice for
%        heavy-tailed data.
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
%   noWinner         no grid position can win. Before the first step (STEPS >= 1):
%                    the map has no units (Nu is empty). At a step (the message
%                    names the step, the drawn sample's column and the cause):
%                    a unit's log-density of the sample is NaN (Nu <= 2, Nu Inf
%                    or NaN, C not positive definite, a NaN in the unit's Means,
%                    C or CInv; the unit is named), every log-density is -Inf,
%                    or the sample is so far from every unit that exp of the
%                    largest log-density underflows even in 100-bit precision
%                    (below about -7.44e8)
%   conditionLimit   a covariance could not be conditioned (names the unit)
%   lapackFailure    a decomposition failed (the matrices are printed first)
%   outOfMemory      the private copy of MODEL or the scratch could not be
%                    allocated; the scratch holds two D x D matrices even when
%                    no step runs (Samples = zeros(46340, 0) asks for 2 x 17 GB)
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
