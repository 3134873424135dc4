function [X, truth, centres] = clustered_data (centres, per, spread)
  % Gaussian clusters around the columns of centres, per samples each.
  X = []; truth = [];
  for c = 1:columns (centres)
    cluster = centres(:, c) + spread * randn (rows (centres), per);
    X = [X, cluster];
    truth = [truth, c * ones(1, per)];
  end
end
