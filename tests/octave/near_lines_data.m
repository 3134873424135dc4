function X = near_lines_data (per)
  % Samples near three lines in 3-D, per samples each.
  directions = [1 0 0; 0 1 0; 1 1 1]' ./ sqrt ([1 1 3]);
  offsets = [0 0 0; 5 0 0; 0 5 5]';
  X = [];
  for j = 1:3
    line = offsets(:, j) + directions(:, j) * (3 * randn (1, per)) + 0.1 * randn (3, per);
    X = [X, line];
  end
end
