function s = deep_snapshot (v)
  % A copy of v whose every numeric array owns new storage. A plain assignment would share
  % storage with v, and could not reveal a MEX function writing into its input.
  if (isstruct (v))
    s = v;
    names = fieldnames (v);
    for i = 1:numel (v)
      for f = 1:numel (names)
        s(i).(names{f}) = deep_snapshot (v(i).(names{f}));
      end
    end
  elseif (iscell (v))
    s = cell (size (v));
    for i = 1:numel (v)
      s{i} = deep_snapshot (v{i});
    end
  elseif (isnumeric (v))
    s = v * 1;  % arithmetic makes a fresh array (and keeps the sign of zeros)
  else
    s = v;
  end
end
