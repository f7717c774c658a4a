# Desktop host: the only code that links SDL2.
