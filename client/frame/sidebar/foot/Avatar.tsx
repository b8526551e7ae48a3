// The user's avatar: their picture, else the first letter of their display name on a round badge.

import { resourceUrl, type User } from "../../../protocol";
import { displayNameOf, initialOf } from "../model/texts";

export function Avatar({ user, size = 28 }: { user: User; size?: number }) {
  const name = displayNameOf(user);
  return (
    <span className="sb-avatar" style={{ width: size, height: size }} aria-hidden="true">
      {user.avatarUrl ? (
        <img src={resourceUrl(user.avatarUrl)} alt="" width={size} height={size} />
      ) : (
        initialOf(name)
      )}
    </span>
  );
}
