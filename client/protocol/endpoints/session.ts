// The signed-in user.

import { request } from "../request";
import type { Ok, User } from "../records";

export const sessionEndpoints = {
  /** 401 when there is no session, 404 when its user no longer exists: both mean signed out. */
  me: () => request<User>("GET", "/auth/me"),
  /** Ends the session on the service. */
  logout: () => request<Ok>("POST", "/auth/logout"),
};
