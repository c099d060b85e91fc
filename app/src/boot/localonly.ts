// localonly: filled in by its own module.
export {};
