// The address parameters the sign-in screen reads: a referral code, a shared-list invitation
// (with the invited address) and the account-deleted notice.

export interface AuthParams {
  referralCode: string | null;
  invite: string | null;
  inviteEmail: string | null;
  accountDeleted: boolean;
}

export function readAuthParams(search: string): AuthParams {
  const params = new URLSearchParams(search);
  const text = (name: string): string | null => {
    const value = params.get(name)?.trim();
    return value ? value : null;
  };
  return {
    referralCode: text("ref"),
    invite: text("invite"),
    inviteEmail: text("email"),
    accountDeleted: params.get("account-deleted") === "1",
  };
}
