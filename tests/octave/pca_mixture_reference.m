function [ll, resp, recon, latent] = pca_mixture_reference (X, model)
  % The mixture of the map's units computed directly: unit k is the Gaussian with mean
  % mu_k and covariance U diag(lambda) U' + sigma2 (I - W (W'W)^-1 W'), weighted by Pi_k.
  [D, N] = size (X);
  K = numel (model.Sigma2);
  logterms = zeros (K, N);
  recon = zeros (D, K, N);
  latent = zeros (D, K, N);
  for k = 1:K
    mu = model.Means{k}(:); W = model.W{k}; U = model.Uq{k}; s2 = model.Sigma2{k};
    q = columns (W);
    P = W * ((W' * W) \ W');
    S = U * diag (model.Lambdaq{k}(:)) * U' + s2 * (eye (D) - P);
    S = (S + S') / 2;
    Rchol = chol (S);
    d = X - mu;
    z = Rchol' \ d;
    logterms(k, :) = log (model.Pi(k)) - 0.5 * D * log (2 * pi) ...
                     - sum (log (diag (Rchol))) - 0.5 * sum (z .^ 2, 1);
    recon(:, k, :) = reshape (mu + P * d, D, 1, N);
    latent(1:q, k, :) = reshape (model.MInv{k} * W' * d, q, 1, N);
  end
  top = max (logterms, [], 1);
  ll = top + log (sum (exp (logterms - top), 1));
  resp = exp (logterms - ll);
end
