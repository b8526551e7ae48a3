// Signing in and up: the providers offered, e-mail and password, provider ID tokens, and the
// e-mailed links (paths under "/api"). The signed-in user's own reads are in session.ts.

import { request } from "../request";
import type { Ok, User } from "../records";
import { seg } from "./path";

/** Which social providers the service offers, with the identifiers their libraries need. */
export interface AuthProviders {
  googleClientId: string | null;
  googleIosClientId: string | null;
  appleClientId: string | null;
  apple: boolean;
}

export type SocialProvider = "google" | "apple";

/** A provider sign-in's answer: the user, and whether the service opened a new account. */
export type SocialSignInUser = User & { isNewUser?: boolean };

export interface RegisterInput {
  email: string;
  password: string;
  referralCode?: string;
  marketingOptIn?: boolean;
}

export interface OAuthInput {
  idToken: string;
  name?: string;
  referralCode?: string;
  marketingOptIn?: boolean;
}

export const authEndpoints = {
  providers: () => request<AuthProviders>("GET", "/auth/providers"),
  login: (email: string, password: string) =>
    request<User>("POST", "/auth/login", { email, password }),
  register: (input: RegisterInput) => request<User>("POST", "/auth/register", { ...input }),
  oauthSignIn: (provider: SocialProvider, input: OAuthInput) =>
    request<SocialSignInUser>("POST", `/auth/oauth/${seg(provider)}`, { ...input }),
  forgotPassword: (email: string) => request<Ok>("POST", "/auth/forgot-password", { email }),
  resetPassword: (token: string, newPassword: string) =>
    request<User>("POST", "/auth/reset-password", { token, newPassword }),
  verifyEmail: (token: string) => request<User>("POST", "/auth/verify-email", { token }),
};
