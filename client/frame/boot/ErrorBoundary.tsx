// Around the whole interface. A view that fails while being built because its module is gone (a
// new build was installed) reloads the document, at most once per 10 s and only while its server
// answers; any other failure, or a suppressed reload, shows a card with a "Reload" button.

import { Component, type ErrorInfo, type ReactNode } from "react";
import { isChunkLoadError, reloadForStaleChunk } from "./staleChunk";
import "./errorBoundary.css";

interface State {
  error: unknown;
  updating: boolean;
}

export class ErrorBoundary extends Component<{ children?: ReactNode }, State> {
  override state: State = { error: null, updating: false };

  static getDerivedStateFromError(error: unknown): Partial<State> {
    return { error: error ?? new Error("Unknown error") };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    if (isChunkLoadError(error)) {
      // "Updating…" while the reload is decided; the card when it is not going to happen.
      this.setState({ updating: true });
      void reloadForStaleChunk().then((reloads) => {
        if (!reloads) this.setState({ updating: false });
      });
      return;
    }
    console.error(error, info.componentStack);
  }

  override render(): ReactNode {
    if (!this.state.error) return this.props.children;
    if (this.state.updating) {
      return <p className="error-boundary__updating">Updating to the latest version…</p>;
    }
    return (
      <div className="error-boundary">
        <div className="error-boundary__card" role="alert">
          <h1>Something went wrong</h1>
          <p>The app hit an unexpected error. Reloading usually clears it.</p>
          <button
            type="button"
            className="error-boundary__reload"
            onClick={() => window.location.reload()}
          >
            Reload
          </button>
        </div>
      </div>
    );
  }
}
