import "@testing-library/jest-dom/vitest";
import "fake-indexeddb/auto";

// Build-time constants, as the test run sees them.
const g = globalThis as Record<string, unknown>;
g.__SERVICE_ORIGIN__ ??= "http://127.0.0.1:8787";
g.__PRODUCT_NAME__ ??= "Tuvo";
g.__BUILD_STAMP__ ??= "test";
g.__APP_VERSION__ ??= "1.0.8";
