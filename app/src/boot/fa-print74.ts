// fa-print74: filled in by its own module.
export {};
