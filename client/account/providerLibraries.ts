// The providers' web sign-in libraries, each loaded once on demand from the provider (only by the
// handoff page, in the system browser).

interface GoogleCredentialAnswer {
  credential?: string;
}

export interface GoogleIdentity {
  accounts: {
    id: {
      initialize(options: {
        client_id: string;
        callback(answer: GoogleCredentialAnswer): void;
      }): void;
      renderButton(parent: HTMLElement, options: Record<string, string | number>): void;
    };
  };
}

export interface AppleSignInAnswer {
  authorization: { id_token: string };
  user?: { name?: { firstName?: string; lastName?: string } };
}

export interface AppleIdentity {
  auth: {
    init(options: {
      clientId: string;
      scope: string;
      redirectURI: string;
      usePopup: boolean;
    }): void;
    signIn(): Promise<AppleSignInAnswer>;
  };
}

declare global {
  interface Window {
    google?: GoogleIdentity;
    AppleID?: AppleIdentity;
  }
}

const GOOGLE_LIBRARY = "https://accounts.google.com/gsi/client";
const APPLE_LIBRARY =
  "https://appleid.cdn-apple.com/appleauth/static/jsapi/appleid/1/en_US/appleid.auth.js";

const loads = new Map<string, Promise<void>>();

function loadScript(src: string): Promise<void> {
  let load = loads.get(src);
  if (!load) {
    load = new Promise<void>((resolve, reject) => {
      const script = document.createElement("script");
      script.src = src;
      script.async = true;
      script.onload = () => resolve();
      script.onerror = () => reject(new Error(`Could not load ${src}`));
      document.head.appendChild(script);
    });
    // A failed load may be tried again later.
    load.catch(() => loads.delete(src));
    loads.set(src, load);
  }
  return load;
}

export async function loadGoogleLibrary(): Promise<GoogleIdentity> {
  await loadScript(GOOGLE_LIBRARY);
  if (!window.google?.accounts?.id) throw new Error("Google sign-in is unavailable right now.");
  return window.google;
}

export async function loadAppleLibrary(): Promise<AppleIdentity> {
  await loadScript(APPLE_LIBRARY);
  if (!window.AppleID?.auth) throw new Error("Apple sign-in is unavailable right now.");
  return window.AppleID;
}
