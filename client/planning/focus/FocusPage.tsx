// The Next Actions page ("/focus"): one queue the service ranks across every list and workspace,
// fronted by the "What should I do now?" recommender.

import { useQuery } from "@tanstack/react-query";
import { Zap } from "lucide-react";
import { queries } from "../../data";
import type { FocusQueue } from "../../protocol";
import { useSetting } from "../../services/settings";
import { Tooltip } from "../../ui";
import { PlanningHead } from "../head/PlanningHead";
import { FocusTaskList } from "./FocusTaskList";
import { Recommender } from "./Recommender";
import { taskCountText } from "./recommender";
import "./focusPage.css";

export const BLOCKED_HINT = "Tasks held back because they're blocked by an unfinished task";
export const QUEUE_LINE =
  "One ranked queue across every list and workspace — what to do next, regardless of project.";
export const ALL_CAUGHT_UP = "Nothing to prioritise — you're all caught up. 🎉";

export default function FocusPage() {
  const hidden = useSetting("hiddenWorkspaceIds");
  const queue = useQuery(queries.focus<FocusQueue>(hidden)).data;

  return (
    <div className="pl-page fq-page">
      <PlanningHead icon={Zap} title="Next Actions">
        {queue && queue.blockedCount > 0 && (
          <Tooltip content={BLOCKED_HINT} describe={false}>
            <span className="fq-blocked" tabIndex={0} aria-label={`${queue.blockedCount} blocked`}>
              {queue.blockedCount} blocked
            </span>
          </Tooltip>
        )}
        {queue && <span className="fq-count">{taskCountText(queue.tasks.length)}</span>}
      </PlanningHead>
      <Recommender hidden={hidden} />
      <p className="fq-line">{QUEUE_LINE}</p>
      {!queue ? (
        <div className="pl-placeholder" aria-busy="true" aria-label="Loading the queue">
          {Array.from({ length: 5 }, (_, i) => (
            <div key={i} className="pl-placeholder__row" />
          ))}
        </div>
      ) : queue.tasks.length === 0 ? (
        <p className="fq-empty" role="status">
          {ALL_CAUGHT_UP}
        </p>
      ) : (
        <FocusTaskList tasks={queue.tasks} label="Next actions" />
      )}
    </div>
  );
}
