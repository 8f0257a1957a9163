// The shared library's own unit: everything else comes from kivodocs_core and
// the base runtime, linked whole so that every export is present.
