// Stands for the application root, which the binding may not include.
