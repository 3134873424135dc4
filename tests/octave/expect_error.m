function err = expect_error (identifier, fn, varargin)
  % Calls fn(varargin{:}), checks that it raises an error with this identifier and returns it.
  try
    fn (varargin{:});
  catch err
    if (! strcmp (err.identifier, identifier))
      error ("expect_error:wrongId", "expected error '%s', got '%s': %s",
             identifier, err.identifier, err.message);
    end
    return;
  end
  error ("expect_error:noError", "expected error '%s', but the call succeeded", identifier);
end
