// merge: filled in by its own module.
export {};
