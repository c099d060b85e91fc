// fa-print73: filled in by its own module.
export {};
