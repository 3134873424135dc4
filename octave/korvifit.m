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
%                  or 0, nu mostly stays in the thousands (see below).
%               2  any value: log sqrt(delta) does not depend on nu, and <.> soon
%                  reaches its mean, (psi(D/2) - psi(nu/2) + log(nu-2))/2 on t
%                  data (-0.15 at nu = 4) and (psi(D/2) + log 2)/2 on Gaussian
%                  data (0.06), which the equation approaches as nu grows.
%
% Choosing SELECTOR
%   Measured over 30 runs per case, each with its own data and clock second:
%   one unit on 4000 2-D samples of t data (t3, t5, t10, t30: 3 to 30 degrees
%   of freedom) or of Gaussian data, started at nu = 10 and the AverageNu of
%   examples/make_student_t_model.m. Figures are the median and [the range of
%   the middle 80% of runs] after 10000 steps, unless 30000 is said:
%     0  t3, t5: 2.01 from every start tried (nu 3, 10 or 30, AverageNu -1.2
%        to 0) in all runs but one (t5 from AverageNu 0: 5.1). t10: 7.9 [6.6-9.4],
%        9.0 [8.1-10.5] at 30000. t30: 20 [15-40]. Gaussian: 280 [58-2600] and
%        still moving at 30000 (125 [49-630]), each run around a level of its
%        own. From AverageNu -1.09, 6 to 18 of 30 runs on t10, t30 or Gaussian
%        data fall to 2.01; from -1.2 every run does.
%     1  Started at its mean: 2.01 on t3 and in 25 of 30 runs on t5; t10
%        8.4 [7.5-9.4]; t30 16 [14-18]; Gaussian 22 [19-25], 33 [28-36] at
%        30000. Started at -1 or 0: above 5900 in every run on t5 to Gaussian
%        data; on t3 medians of 4400 to 7900 (by start and run length), with
%        5 to 8 of 30 runs below 1000.
%     2  nu follows the tails, noisily, as <.> spans only about
%        Pi (100 + 0.01 t) recent samples: t3 3.3 [2.9-3.8]; t5 5.3 [4.5-8.4]
%        (one run of a second series reached 227), 5.3 [4.5-6.1] at 30000;
%        t10 13 [9-1100] with 3 of 30 runs at 9900.02, 12 [7.8-20] at 30000;
%        t30 104 [12-9900.02] with 13 of 30 at 9900.02; Gaussian data 9900.02
%        in 16 of 30 runs (20 of 30 in a second series), the others 12 and up.
%   2 x 2 maps on the example's data (three 2-D clusters of t data with 4
%   degrees of freedom, 10000 steps, 30 runs):
%     0  79% of the units end at 2.01; in 24 of 30 runs three units split one
%        cluster and the fourth takes the other two (cluster match about 65%).
%     2  In 29 of 30 runs two units hold a whole cluster each and two split
%        the third (cluster match 99% [98.7-99.3]). A unit holding a whole
%        cluster: 5.5 [3.9-22], and 9900.02 for 1 of 61 such units (4 of 59
%        with other data); units that split a cluster: 9900.02 for 72% of
%        them. The choice for heavy-tailed data.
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
