% [NLL, LL, RECON, LATENT, RESP] = ardelscore (X, MODEL)
%
% Scores samples against a trained probabilistic-PCA map taken as a mixture of
% its K units, unit k weighted by Pi(k). Unit k's log-density of x is
%   -(D log(2 pi) + (D - q_k) log Sigma2{k} + sum(log Lambdaq{k})
%     + |r|^2 / Sigma2{k} + sum((Uq{k}' (x - Means{k})).^2 ./ Lambdaq{k})) / 2
% with r = (I - P_k)(x - Means{k}) and P_k = W{k} (W{k}'W{k})^-1 W{k}'. That
% is the Gaussian with mean Means{k} and covariance
% Uq{k} diag(Lambdaq{k}) Uq{k}' + Sigma2{k} (I - P_k) only when the columns of
% Uq{k} are orthonormal and span those of W{k}, as ardelfit and
% examples/make_pca_model.m leave them; a unit edited by hand must keep W, Uq
% and Lambdaq consistent in this way, and MInv = inv(W'W + Sigma2*I) for LATENT.
% A unit with Sigma2 <= 0, a Lambdaq <= 0 or a rank-deficient W makes LL and RESP
% NaN for every sample, with no error. The mixture is summed in 100-bit
% precision, so samples far from every unit still get finite log-likelihoods
% and proper responsibilities, down to a log-density of about -7.44e8 (-2^30
% log 2); below that, for every unit, LL is -Inf and RESP NaN (a sample at
% [0; 3e4; 0] for a map trained on data near a line with noise 0.1). The grid,
% the neighbourhood and the win counts play no part.
%
% Inputs
%   X      D x N real double matrix, one sample per column; D must equal the row
%          count of MODEL.Samples
%   MODEL  struct of a probabilistic-PCA map (as ardelfit returns it); read are
%          Samples (its row count), Sigma2 (its grid gives K), and per unit Means,
%          W, Uq, Lambdaq, Sigma2, MInv, with Pi (see help ardelfit). Of a struct
%          array only MODEL(1) is read.
%
% Outputs (all computed whatever the number requested)
%   NLL     1 x 1: the mean negative log-likelihood -mean(LL); NaN when N = 0
%           or any LL is NaN, otherwise Inf when any LL is -Inf
%   LL      1 x N: log sum_k Pi(k) p_k(x_n); -Inf when K = 0, every Pi is 0 or
%           the sample lies beyond the 100-bit range of every unit
%   RECON   D x K x N: unit k's reconstruction of sample n,
%           Means{k} + P_k (x_n - Means{k})
%   LATENT  D x K x N: unit k's latent posterior mean MInv{k} W{k}' (x_n - Means{k})
%           in its first q_k entries; the others are 0
%   RESP    K x N: the responsibilities Pi(k) p_k(x_n) / exp(LL(n)); each column
%           sums to 1, and is NaN where LL(n) is -Inf or NaN
%   A sample that holds NaN or Inf raises no error: its LL and RESP are NaN, and
%   its RECON and LATENT entries non-finite.
%
% Errors (identifier ardelscore:<mnemonic>)
%   notEnoughInputs   fewer than two inputs
%   modelNotStruct    MODEL is not a non-empty struct
%   badInput          X is not a real double matrix, or a field of the wrong class
%   dimensionMismatch X has another row count than MODEL.Samples (the message
%                     gives both)
%   missingField, fieldNotCell, tooFewCells, badCell, badField
%                     a field is missing, of the wrong class, with too few cells or
%                     of the wrong size (the message names field and unit)
%   badLatentDim      a unit whose W has 0 or more than D columns (names the unit)
%   sizeTooLarge      D*K*N or another size exceeds int32
%   gslFailure        the GSL library reported an error inverting W{k}'W{k}: a
%                     NaN in a W{k} of two or more columns (a W{k} of one column
%                     holding NaN gives NaN results instead)
%   outOfMemory       an output could not be allocated (RECON and LATENT hold
%                     D*K*N values each), or a compact input (eye, diag) could
%                     not be expanded to a full matrix
%
% Example
%   X = [randn(1, 300); 0.1 * randn(2, 300)];
%   trained = ardelfit (make_pca_model (X, 2, 2, 1), 2000);   % from examples/
%   [nll, ll, recon, latent, resp] = ardelscore (X, trained);
%   [~, unit] = max (resp);                     % each sample's most responsible unit
%
% See also: ardelfit.
