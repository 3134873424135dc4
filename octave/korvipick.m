% IDX = korvipick (MODEL, X)
%
% Assigns every sample to the unit of a trained Student-t map under which it has
% the largest log-density.
%
% Inputs
%   MODEL  struct of a Student-t map (as korvifit returns it); read are
%            Nu     GridRows x GridCols cell, Nu{k} the degrees of freedom (> 2)
%            Means  cell, Means{k} the D values of unit k's mean
%            C      cell, C{k} the D x D covariance of unit k
%            CInv   cell, CInv{k} the D x D inverse of C{k}
%          Unit k is cell k in column-major order of the grid. Pi is not read:
%          only each unit's own density decides. A unit with Nu Inf or NaN (or
%          <= 2) has a NaN log-density and never wins. Of a struct array only
%          MODEL(1) is read.
%   X      D x n real double matrix, one sample per column.
%
% Output
%   IDX    n x 1 double: for sample i the 1-based index k of its best unit, the
%          first such unit on a tie, or 0 when no unit scores above -realmax
%          (a sample holding NaN or Inf, or so far out that its log-density
%          overflows, or every unit with Nu <= 2). No error is raised for them.
%
% Errors (identifier korvipick:<mnemonic>)
%   notEnoughInputs  fewer than two inputs
%   modelNotStruct   MODEL is not a non-empty struct
%   missingField     Means, C, CInv or Nu is missing
%   fieldNotCell     one of them is not a cell array
%   tooFewCells      one of them has fewer cells than Nu
%   badCell          a cell is not a real double array of the size unit k needs
%   dimensionMismatch  X has another row count than the units have dimensions
%                    (those of unit 1, when its Means and C agree on one)
%   badInput         X is not a real double matrix
%   sizeTooLarge     D, n, D*n, D*D or the number of units exceed int32
%   lapackFailure    the eigen-decomposition of a covariance failed (also D = 0)
%   outOfMemory      IDX or the D x D scratch could not be allocated, or a compact
%                    input (eye(D), diag) could not be expanded to a full matrix
%
% Example
%   model.Nu    = {5, 5};
%   model.Means = {[0; 0], [4; 4]};
%   model.C     = {eye(2), eye(2)};
%   model.CInv  = {eye(2), eye(2)};
%   idx = korvipick (model, [0.2 3.9; -0.1 4.2])   % gives [1; 2]
%
% See also: korvifit.
