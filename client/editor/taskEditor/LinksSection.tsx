// The tasks the description links to ("Links") and those linking to this one ("Linked
// mentions"); shown only when there are any.

import { useQuery } from "@tanstack/react-query";
import { Link2 } from "lucide-react";
import { queries } from "../../data";
import type { LinkRef } from "../../protocol";
import { cx } from "../../ui";
import { Section } from "./Section";

const NONE: LinkRef[] = [];

function Group({
  title,
  tasks,
  onOpen,
}: {
  title: string;
  tasks: LinkRef[];
  onOpen: (id: string) => void;
}) {
  return (
    <>
      <h4 className="te-subheading">{`${title} \u00b7 ${tasks.length}`}</h4>
      <ul className="te-rows">
        {tasks.map((t) => (
          <li key={t.id} className="te-row">
            <button
              type="button"
              className={cx("te-row__title", t.completed && "te-done")}
              onClick={() => onOpen(t.id)}
            >
              {t.title}
            </button>
          </li>
        ))}
      </ul>
    </>
  );
}

export function LinksSection({ taskId, onOpen }: { taskId: string; onOpen: (id: string) => void }) {
  const links = useQuery(queries.links(taskId)).data ?? NONE;
  const backlinks = useQuery(queries.backlinks(taskId)).data ?? NONE;
  if (links.length === 0 && backlinks.length === 0) return null;
  return (
    <Section title="Links" icon={Link2} count={links.length + backlinks.length}>
      <Group title="Links" tasks={links} onOpen={onOpen} />
      <Group title="Linked mentions" tasks={backlinks} onOpen={onOpen} />
    </Section>
  );
}
