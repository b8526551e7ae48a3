// Workspaces and the people in them.

import { request } from "../request";
import type { Workspace, WorkspaceMember, WorkspacePerson } from "../records";
import { seg } from "./path";

export const workspaceEndpoints = {
  workspaces: () => request<Workspace[]>("GET", "/workspaces"),
  workspaceMembers: (workspaceId: string) =>
    request<WorkspaceMember[]>("GET", `/workspaces/${seg(workspaceId)}/members`),
  /** The owner and the accepted members: who a task in the workspace can be assigned to. */
  workspacePeople: (workspaceId: string) =>
    request<WorkspacePerson[]>("GET", `/workspaces/${seg(workspaceId)}/people`),
};
