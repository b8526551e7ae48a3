// Values fixed at build time from build-settings.json (see vite.config.ts).
declare const __SERVICE_ORIGIN__: string;
declare const __PRODUCT_NAME__: string;
declare const __BUILD_STAMP__: string;
/** The product version of this build (build-settings.json). */
declare const __APP_VERSION__: string;
/** Whether the browser build keeps the interface for offline use (a service worker precache). */
declare const __OFFLINE_SHELL__: boolean;
