// The wait for the first answer about the session: muted "Loading…", the footer at the bottom.

import { Footer } from "../../viewKit/footer/Footer";

export function LoadingScreen() {
  return (
    <div className="frame-loading">
      <p className="frame-loading__text" role="status">
        Loading…
      </p>
      <Footer />
    </div>
  );
}
