// Test support lands with the engine core.
