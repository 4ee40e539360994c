// The shared library's own translation unit: the component archives are linked
// into it whole, and their exported symbols are the library's interface.
