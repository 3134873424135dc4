function model = make_pca_model (X, rows, cols, q)
  % An initial probabilistic-PCA map for the D x N data X: means drawn from the data, a
  % random loading matrix of q columns per unit (q a scalar, or one latent dimension per
  % unit), noise variance from the data, and every derived field consistent with them.
  [D, N] = size (X);
  K = rows * cols;
  pick = 1 + mod ((0:K-1) * 7919, N);
  s2 = mean (var (X, 0, 2));
  model.Samples = X;
  model.Sigma2 = num2cell (s2 * ones (rows, cols));
  model.Pi = ones (1, K) / K;
  model.NumVictories = zeros (1, K);
  if (isscalar (q))
    q = q * ones (1, K);
  end
  for k = 1:K
    W = 0.1 * sqrt (s2) * randn (D, q(k));
    G = W' * W;
    [V, E] = eig (G);
    [~, order] = sort (diag (E), "descend");
    V = V(:, order);
    U = W / V';
    lengths2 = sum (U .^ 2, 1);
    model.Means{k} = X(:, pick(k));
    model.W{k} = W;
    model.M{k} = G + s2 * eye (q(k));
    model.MInv{k} = inv (model.M{k});
    model.R{k} = V';
    model.Uq{k} = U ./ sqrt (lengths2);
    model.Lambdaq{k} = lengths2(:) + s2;
    model.SumDevMeanXN{k} = W;
    model.SumMeanXNXNT{k} = eye (q(k));
  end
end
