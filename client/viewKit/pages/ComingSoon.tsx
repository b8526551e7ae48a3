// The placeholder of the features that are not offered yet (quotes, routines, workflows, habits,
// journal). Their real pages are never shown and load no data.

import { Lock } from "lucide-react";
import { Badge } from "../../ui";

export function ComingSoon({ title }: { title: string }) {
  return (
    <section className="frame-coming-soon" role="status">
      <Badge tone="accent" icon={Lock}>
        Coming Soon
      </Badge>
      <h1>{title}</h1>
      <p>This feature is being polished and will be available soon. Thanks for your patience!</p>
    </section>
  );
}
