// A workspace's icon on a top-level row: its image, else a briefcase.

import { Briefcase } from "lucide-react";
import { resourceUrl, type Workspace } from "../../../protocol";
import { Icon, Tooltip } from "../../../ui";
import { workspaceHint } from "../model/texts";

export function WorkspaceIcon({ workspace }: { workspace: Pick<Workspace, "name" | "iconUrl"> }) {
  const hint = workspaceHint(workspace.name);
  return (
    <Tooltip content={hint}>
      <span className="sb-row__workspace" role="img" aria-label={hint}>
        {workspace.iconUrl ? (
          <img src={resourceUrl(workspace.iconUrl)} alt="" width={14} height={14} />
        ) : (
          <Icon icon={Briefcase} size={13} />
        )}
      </span>
    </Tooltip>
  );
}
