// The shared library's own unit: everything else comes from kivogateway_core,
// the base runtime and the data-centre JSON helpers, linked whole.
