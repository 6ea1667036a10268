// The desktop program's windows live here.
