// Social sign-in on the desktop: the host's `social_login` command runs the provider's flow in
// the system browser (the service's handoff page) and brings back the provider's ID token.

import { hostBridge, type SocialProvider } from "../protocol";

export interface SocialCredential {
  idToken: string;
  /** Apple gives the name only on the first authorisation ever: pass it on at once. */
  name: string | null;
}

/** The person dismissed the provider's flow. Never shown. */
export class SocialSignInCancelled extends Error {
  constructor() {
    super("cancelled");
    this.name = "SocialSignInCancelled";
  }
}

export function isCancellation(error: unknown): boolean {
  if (error instanceof SocialSignInCancelled) return true;
  if (typeof error !== "object" || error === null) return false;
  const { error: kind, code } = error as { error?: unknown; code?: unknown };
  return (
    kind === "popup_closed_by_user" || kind === "user_cancelled_authorize" || code === "cancelled"
  );
}

function rejectionText(rejection: unknown): string {
  if (typeof rejection === "string") return rejection;
  if (rejection instanceof Error) return rejection.message;
  if (typeof rejection === "object" && rejection !== null) {
    const { message } = rejection as { message?: unknown };
    if (typeof message === "string") return message;
  }
  return "";
}

interface SocialLoginResult {
  id_token: string;
  name?: string | null;
}

export async function desktopSocialSignIn(provider: SocialProvider): Promise<SocialCredential> {
  const bridge = hostBridge();
  if (!bridge) throw new Error("Desktop sign-in is unavailable");
  let result: SocialLoginResult;
  try {
    result = await bridge.invoke<SocialLoginResult>("social_login", { provider });
  } catch (rejection) {
    const text = rejectionText(rejection);
    if (text === "cancelled") throw new SocialSignInCancelled();
    throw new Error(text || "Sign-in failed");
  }
  return { idToken: result.id_token, name: result.name ?? null };
}
