% TRAINED = ardelfit (MODEL, STEPS)
%
% Trains a self-organizing map of probabilistic principal component analysers
% online, one randomly drawn sample per step, and returns the trained copy of
% MODEL. MODEL itself is never changed.
%
% Every step draws a column s = rand() mod N of Samples (the generator is seeded
% from the clock in seconds, so calls within the same second repeat), finds the
% grid position with the largest neighbourhood-weighted likelihood of the sample
% (width (GridRows + GridCols)/8 * (1 - t/STEPS)), counts the win in NumVictories,
% and gives every unit one online expectation-maximisation step towards the
% sample with learning rate 1/(100 + 0.01 t) times its neighbourhood weight,
% repeated until W moves by at most 0.1% (at most 1000 times). At the end Pi is
% divided by its sum, also when no step runs.
%
% Inputs
%   MODEL  struct with the fields (K = GridRows * GridCols units, unit k is cell k
%          in column-major order of the grid; q_k, the unit's latent dimension, is
%          the column count of W{k}, 1 <= q_k <= D, and may differ between units):
%            Samples       D x N data, one sample per column, finite
%            Sigma2        GridRows x GridCols cell of 1 x 1 noise variances
%                          (> 0); its shape is the grid's shape, so a reshaped Sigma2
%                          (say 1 x 4 for 2 x 2) trains another map
%            Means         K cells of D x 1 means
%            W             K cells of D x q_k loading matrices (full column rank)
%            M, MInv       K cells of q_k x q_k: W'W + Sigma2*I and its inverse
%                          (M is only overwritten)
%            R             K cells of q_k x q_k rotations (only overwritten)
%            Uq            K cells of D x q_k principal directions (unit columns)
%            Lambdaq       K cells of q_k principal variances (> 0)
%            SumDevMeanXN  K cells of D x q_k running sums
%            SumMeanXNXNT  K cells of q_k x q_k running sums (W = SumDevMeanXN /
%                          SumMeanXNXNT)
%            Pi            K mixing weights
%            NumVictories  K win counts
%          examples/make_pca_model.m builds a consistent initial model. Of a
%          struct array only MODEL(1) is read and trained; the others are
%          returned as they are.
%   STEPS  number of steps: the truncated first element; 0 or less (NaN, or
%          beyond the int32 range, included) trains nothing
%
% Output
%   TRAINED  MODEL with every field above but Samples trained; afterwards
%            M = W'W + Sigma2*I, MInv = inv(M), R holds the eigenvectors of W'W as
%            rows (largest eigenvalue first), the columns of Uq have unit length and
%            Lambdaq is descending.
%
% Errors (identifier ardelfit:<mnemonic>); none leaves a half-trained model behind
%   notEnoughInputs  fewer than two inputs
%   modelNotStruct   MODEL is not a non-empty struct
%   badInput         STEPS is not a non-empty real double, or a field of the
%                    wrong class
%   missingField, fieldNotCell, tooFewCells, badCell, badField
%                    a field is missing, of the wrong class, with too few cells or
%                    of the wrong size (the message names field and unit)
%   badLatentDim     a unit whose W has 0 or more than D columns (names the unit)
%   sizeTooLarge     a size exceeds int32
%   noSamples        Samples has no columns but STEPS >= 1
%   badSamples       Samples holds NaN or Inf and STEPS >= 1 (names the first such
%                    column and its row); raised before the first step
%   noWinner         no grid position can win. Before the first step (STEPS >= 1):
%                    the map has no units (Sigma2 is empty). At a step (the
%                    message names the step, the drawn sample's column and the
%                    cause): a unit's log-density of the sample is NaN (Sigma2
%                    <= 0, Lambdaq <= 0, W'W singular, or a NaN in the unit's
%                    Means, Uq, Lambdaq, Sigma2 or a one-column W; the unit is
%                    named), or the sample is so far from every unit that exp of
%                    the largest log-density underflows even in 100-bit
%                    precision (below about -7.44e8: a sample at [0; 1e5; 0] for
%                    data near a line with noise 0.1), at whichever step first
%                    draws it
%   gslFailure       the GSL library reported an error inside a decomposition:
%                    a NaN in a W of two or more columns, in MInv, SumDevMeanXN
%                    or SumMeanXNXNT
%   lapackFailure    a decomposition failed (the build on the LAPACK back-end;
%                    the matrices are printed first)
%   outOfMemory      the private copy of MODEL or the scratch could not be
%                    allocated, or a compact input (eye, diag) could not be
%                    expanded to a full matrix
%
% Example
%   X = [randn(1, 300); 0.1 * randn(2, 300)];        % data near a line in 3-D
%   model = make_pca_model (X, 2, 2, 1);            % from examples/
%   trained = ardelfit (model, 2000);
%   nll = ardelscore (X, trained)
%
% See also: ardelscore.
