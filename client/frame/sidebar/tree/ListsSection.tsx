// "Lists": the header with its "+" button and inline "New list" field, then the tree (or what an
// empty tree says). A new list goes to the workspace in view, else the active workspace, and
// opens once created.

import { Plus } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router";
import { useSetting } from "../../../services/settings";
import { IconButton } from "../../../ui";
import { useListActions } from "../data/listActions";
import type { SidebarLists } from "../data/useSidebarData";
import { emptyTreeText, newListWorkspaceId } from "../model/workspaces";
import { ListTree } from "./ListTree";
import { NameField } from "./NameField";

export function ListsSection({ lists }: { lists: SidebarLists }) {
  const [adding, setAdding] = useState(false);
  const actions = useListActions();
  const navigate = useNavigate();
  const activeWorkspaceId = useSetting("activeWorkspaceId");

  const create = async (name: string): Promise<void> => {
    const workspaceId = newListWorkspaceId(
      lists.workspaces,
      lists.hiddenWorkspaceIds,
      activeWorkspaceId,
    );
    const created = await actions.create({ name, workspaceId });
    if (!created) return;
    setAdding(false);
    navigate(`/lists/${encodeURIComponent(created.id)}`);
  };

  return (
    <section className="sb-lists" aria-labelledby="sb-lists-heading">
      <div className="sb-section-head">
        <h2 id="sb-lists-heading" className="sb-section-head__title">
          Lists
        </h2>
        <IconButton
          label="New list"
          icon={Plus}
          size="sm"
          pressed={adding}
          onClick={() => setAdding((open) => !open)}
        />
      </div>
      {adding && (
        <NameField placeholder="New list" onSubmit={create} onClose={() => setAdding(false)} />
      )}
      {lists.roots.length > 0 ? (
        <ListTree lists={lists} />
      ) : (
        lists.loaded && (
          <p className="sb-empty">{emptyTreeText(lists.all, lists.inbox?.id ?? null)}</p>
        )
      )}
    </section>
  );
}
