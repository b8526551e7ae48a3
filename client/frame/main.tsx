import { StrictMode, Suspense, lazy } from "react";
import { createRoot } from "react-dom/client";
import "../ui/global.css";
// Loading the settings store applies theme, accent, true black and density before first paint.
import "../settings/settingsStore";
import "../protocol/debug-hook";
import "../data/debug-hook";
import { primeSoundOnFirstGesture } from "../settings/sounds";
import { ConfirmViewport, ToastViewport } from "./services";

// "?primitives=1" shows the design system's primitives instead of the app (design review, e2e).
const PrimitivesShowcase = lazy(() => import("../ui/showcase/PrimitivesShowcase"));
const showPrimitives = new URLSearchParams(location.search).has("primitives");

function App() {
  return (
    <main>
      <h1>{__PRODUCT_NAME__}</h1>
    </main>
  );
}

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      {showPrimitives ? (
        <Suspense fallback={null}>
          <PrimitivesShowcase />
        </Suspense>
      ) : (
        <App />
      )}
      <ToastViewport />
      <ConfirmViewport />
    </StrictMode>,
  );
  primeSoundOnFirstGesture();
  document.getElementById("boot-splash")?.remove();
}
