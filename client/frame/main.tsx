import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "../protocol/debug-hook";
import "../data/debug-hook";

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
      <App />
    </StrictMode>,
  );
  document.getElementById("boot-splash")?.remove();
}
