// The sign-in state operations: the signed-in user is the query-cache entry "me". Each sign-in
// starts onboarding only for a new account, stores the user and refetches everything; signing
// out ends the session on the service, clears the cache and the offline snapshot, resets the
// preference write-through and reloads the interface at "/".

import type { QueryClient } from "@tanstack/react-query";
import { appQueryClient, applySignedInUser, signOutAndRestart } from "../data";
import { type User, api, type RegisterInput, type SocialProvider } from "../protocol";
import { startOnboarding } from "./onboarding";

export async function login(
  email: string,
  password: string,
  client: QueryClient = appQueryClient(),
): Promise<User> {
  const user = await api.login(email, password);
  await applySignedInUser(client, user);
  return user;
}

export async function register(
  input: RegisterInput,
  client: QueryClient = appQueryClient(),
): Promise<User> {
  const user = await api.register(input);
  await applySignedInUser(client, user, { startOnboarding });
  return user;
}

export interface OAuthOptions {
  name?: string | null;
  referralCode?: string | null;
  marketingOptIn?: boolean;
}

export async function oauthSignIn(
  provider: SocialProvider,
  idToken: string,
  options: OAuthOptions = {},
  client: QueryClient = appQueryClient(),
): Promise<User> {
  const answer = await api.oauthSignIn(provider, {
    idToken,
    name: options.name || undefined,
    referralCode: options.referralCode || undefined,
    marketingOptIn: options.marketingOptIn,
  });
  const { isNewUser, ...user } = answer;
  // A returning user never gets onboarding, even on a new device.
  await applySignedInUser(client, user, isNewUser === true ? { startOnboarding } : {});
  return user;
}

/** Signs out and reloads the interface at "/"; a failure to reach the service propagates. */
export function logout(client: QueryClient = appQueryClient()): Promise<void> {
  return signOutAndRestart(client);
}
