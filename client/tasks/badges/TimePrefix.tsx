import type { Task } from "../../protocol/records";
import { useSetting } from "../../services/settings";
import { effortPrefix } from "./effortText";
import "./badges.css";

/** "[1h30m]" before a title, when the `showTimeEstimate` setting is on and there is an estimate. */
export function TimePrefix({ task }: { task: Pick<Task, "effort"> }) {
  const show = useSetting("showTimeEstimate");
  const text = effortPrefix(task.effort);
  if (!show || !text) return null;
  return <span className="tuvo-time-prefix">{text}</span>;
}
